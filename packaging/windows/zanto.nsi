; The Windows installer of the timer, made on Linux by scripts/build-windows with makensis.
; Defines from the command line: VERSION, STAGE (the folder with zanto.exe and its data files),
; OUTFILE.
Unicode true
; A 64-bit installer: the program is 64-bit, and the default 32-bit one does nothing on a
; 64-bit-only system.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

Name "Zanto ${VERSION}"
OutFile "${OUTFILE}"
; Per user: no administrator needed, as in a school's computer room.
InstallDir "$LOCALAPPDATA\Programs\Zanto"
InstallDirRegKey HKCU "Software\Zanto" "InstallDir"
BrandingText "Tesmola Ardemo Software"


!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zanto"
; The archive and the results live here, outside the program's folder, and stay when the
; program goes.
!define WORK_FOLDER "$DOCUMENTS\Zanto"

!define MUI_ICON "${STAGE}\zanto.ico"
!define MUI_UNICON "${STAGE}\zanto.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\zanto.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Avvia il cronometro Zanto"
!define MUI_FINISHPAGE_RUN_FUNCTION StartFromWorkFolder
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductName" "Zanto"
VIAddVersionKey /LANG=${LANG_ITALIAN} "CompanyName" "Tesmola Ardemo Software"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileDescription" "Installazione del cronometro Zanto"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "LegalCopyright" "Tesmola Ardemo Software"

Function StartFromWorkFolder
  SetOutPath "${WORK_FOLDER}"
  Exec '"$INSTDIR\zanto.exe" --documenti'
FunctionEnd

Section "Zanto"
  SetOutPath "$INSTDIR"
  File "${STAGE}\zanto.exe"
  File "${STAGE}\zanto.ico"
  File "${STAGE}\LEGGIMI.txt"
  ; The data files the program reads from its working folder; the operator's own ones, and the
  ; archive, are never overwritten.
  CreateDirectory "${WORK_FOLDER}"
  SetOutPath "${WORK_FOLDER}"
  SetOverwrite off
  File /x zanto.exe /x zanto.ico /x LEGGIMI.txt "${STAGE}\*.*"
  SetOverwrite on

  ; The shortcut starts the program with --documenti, which finds the same Documents\Zanto
  ; (the known folder Documents, wherever the user moved it); SetOutPath sets its "Start in" too.
  CreateDirectory "$SMPROGRAMS\Zanto"
  CreateShortcut "$SMPROGRAMS\Zanto\Cronometro Zanto.lnk" "$INSTDIR\zanto.exe" "--documenti" \
    "$INSTDIR\zanto.ico" 0 SW_SHOWNORMAL "" "Cronometro per le gare di corsa"
  ; The same with the live results on the network: Windows asks once, at the first start,
  ; whether the program may accept connections.
  CreateShortcut "$SMPROGRAMS\Zanto\Cronometro Zanto con risultati in rete.lnk" \
    "$INSTDIR\zanto.exe" "--documenti --rete" "$INSTDIR\zanto.ico" 0 SW_SHOWNORMAL "" \
    "Cronometro con tabellone e risultati sulla rete locale"
  CreateShortcut "$SMPROGRAMS\Zanto\Leggimi.lnk" "$INSTDIR\LEGGIMI.txt"
  SetOutPath "$INSTDIR"

  WriteRegStr HKCU "Software\Zanto" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "Software\Zanto" "WorkFolder" "${WORK_FOLDER}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Cronometro Zanto"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tesmola Ardemo Software"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zanto.ico"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; The working folder in the documents, with the archive, the results and the data files,
  ; stays: it is the operator's.
  Delete "$SMPROGRAMS\Zanto\Cronometro Zanto.lnk"
  Delete "$SMPROGRAMS\Zanto\Cronometro Zanto con risultati in rete.lnk"
  Delete "$SMPROGRAMS\Zanto\Leggimi.lnk"
  RMDir "$SMPROGRAMS\Zanto"
  Delete "$INSTDIR\zanto.exe"
  Delete "$INSTDIR\zanto.ico"
  Delete "$INSTDIR\LEGGIMI.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Zanto"
SectionEnd
