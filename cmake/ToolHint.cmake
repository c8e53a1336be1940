# orvel_tool_hint(TARGET TOOL PACKAGE): a target that stands where TOOL was not found, so that
# building it says what to install instead of failing on an unknown target.
function(orvel_tool_hint target tool package)
    add_custom_target(${target}
        COMMAND ${CMAKE_COMMAND} -E echo
                "${target}: ${tool} was not found; install ${package} (scripts/install-deps.sh) and configure again"
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
endfunction()
