; The per-user installer of Orvel for 64-bit Windows. makensis builds it from the release's files,
; which the build names on its command line:
;   ORVEL_VERSION     the version, as 1.0.0          ORVEL_FILE_VERSION  the same in four numbers
;   ORVEL_PUBLISHER   who publishes it               ORVEL_COPYRIGHT     the licence's copyright line
;   ORVEL_FILES       the folder of orvel.exe and LICENSE.txt, dated by the sources
;   ORVEL_ICON        the program's icon             ORVEL_OUTFILE       the installer to write
; It needs no administrator: everything goes into the user's own folders and registry.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvel"

Name "Orvel"
OutFile "${ORVEL_OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Orvel"
; Installing again, over an earlier version, goes where that one went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "UninstallString"

!define MUI_ICON "${ORVEL_ICON}"
!define MUI_UNICON "${ORVEL_ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\orvel.exe"

!insertmacro MUI_PAGE_LICENSE "${ORVEL_FILES}\LICENSE.txt"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; Italian where that is the language of the user's Windows, English elsewhere.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Italian"

LangString OrvelRunning ${LANG_ENGLISH} "Orvel is running. Close it, then choose Retry."
LangString OrvelRunning ${LANG_ITALIAN} "Orvel è aperto. Chiudilo, poi scegli Riprova."

VIProductVersion "${ORVEL_FILE_VERSION}"
VIFileVersion "${ORVEL_FILE_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Orvel"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Orvel Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${ORVEL_PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${ORVEL_COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${ORVEL_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${ORVEL_VERSION}"

; A running program cannot be replaced or removed: Windows refuses to open its file for writing.
; Until it is closed, the user is asked to close it; the silent installer and uninstaller end at
; once, with status 2, having changed nothing.
!macro WaitUntilOrvelIsClosed
    ${DoWhile} ${FileExists} "$INSTDIR\orvel.exe"
        ClearErrors
        FileOpen $0 "$INSTDIR\orvel.exe" a
        ${IfNot} ${Errors}
            FileClose $0
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(OrvelRunning)" /SD IDCANCEL IDRETRY +2
        Abort
    ${Loop}
!macroend

Section "Orvel" SectionProgram
    !insertmacro WaitUntilOrvelIsClosed
    SetOutPath "$INSTDIR"
    File "${ORVEL_FILES}\orvel.exe"
    File "${ORVEL_FILES}\LICENSE.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Orvel.lnk" "$INSTDIR\orvel.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Orvel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${ORVEL_VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${ORVEL_PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orvel.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    SectionGetSize ${SectionProgram} $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    !insertmacro WaitUntilOrvelIsClosed
    Delete "$INSTDIR\orvel.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\uninstall.exe"
    Delete "$SMPROGRAMS\Orvel.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; Only what the installer put there: a folder that still holds anything stays.
    RMDir "$INSTDIR"
    RMDir "$LOCALAPPDATA\Programs"
SectionEnd
