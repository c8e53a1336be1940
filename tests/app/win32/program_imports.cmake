# Fails when orvel.exe imports a DLL that a Windows installation does not ship (a C++ runtime or a
# threads library left dynamic, say), or when it has grown past a mebibyte.
# Usage: cmake -DPROGRAM=orvel.exe -DOBJDUMP=x86_64-w64-mingw32-objdump -P program_imports.cmake
cmake_minimum_required(VERSION 3.25)

set(system_dlls advapi32.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleacc.dll
    oleaut32.dll user32.dll)
set(largest_bytes 1048576)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
    OUTPUT_VARIABLE headers RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}: ${errors}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${headers}")
if(NOT lines)
    message(FATAL_ERROR "${PROGRAM} lists no imported DLL: not a Windows program?")
endif()
set(foreign "")
foreach(line IN LISTS lines)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll_lower)
    if(NOT dll_lower IN_LIST system_dlls)
        list(APPEND foreign ${dll})
    endif()
endforeach()
if(foreign)
    message(FATAL_ERROR "${PROGRAM} needs DLLs that Windows does not ship: ${foreign}")
endif()

file(SIZE ${PROGRAM} bytes)
if(bytes GREATER largest_bytes)
    message(FATAL_ERROR "${PROGRAM} is ${bytes} bytes, more than ${largest_bytes}")
endif()
list(JOIN lines ", " imports)
message(STATUS "${PROGRAM}: ${bytes} bytes; ${imports}")
