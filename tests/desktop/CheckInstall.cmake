# Installs the build into PREFIX and checks what the desktop finds there: a valid menu entry that starts lumora
# with the chosen file, the icon in every size, the inquiry file type, and the programs.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE result
                OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(entry "${PREFIX}/share/applications/lumora.desktop")
execute_process(COMMAND ${VALIDATE} "${entry}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${output}")
endif()
file(READ "${entry}" text)
foreach(line IN ITEMS "Name=Lumora" "Exec=lumora %f" "Icon=lumora" "MimeType=application/x-lumora-anfrage;")
    string(FIND "${text}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "lumora.desktop lacks ${line}")
    endif()
endforeach()
foreach(file IN ITEMS bin/lumora bin/lumora-tool bin/lumora-tool-pdf.so share/mime/packages/lumora-anfrage.xml
                      share/icons/hicolor/scalable/apps/lumora.svg share/icons/hicolor/16x16/apps/lumora.png
                      share/icons/hicolor/48x48/apps/lumora.png share/icons/hicolor/256x256/apps/lumora.png)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "cmake --install left out ${file}")
    endif()
endforeach()
message("installed and valid: ${entry}")
