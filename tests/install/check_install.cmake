# Installs the build tree into a fresh prefix and checks that everything a desktop needs
# is there and valid: the programs, the board images, the translations, the desktop entry,
# the icons, the MIME types and the AppStream description.
#
#   cmake -DBUILD=<build dir> -DPREFIX=<empty folder> [-DDESKTOP_VALIDATE=...]
#         [-DAPPSTREAM=...] [-DUPDATE_MIME=...] [-DUPDATE_DESKTOP=...] -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

set(expected
    bin/vrkedit
    bin/vrktool
    share/vrkedit/bmp256/Pal.BMP
    share/vrkedit/bmp256/Board.BMP
    share/vrkedit/translations/vrkedit_ja.qm
    share/vrkedit/translations/vrkedit_en.qm
    share/applications/vrkedit.desktop
    share/mime/packages/vrkedit.xml
    share/metainfo/org.vrkedit.VrkEditor.metainfo.xml
    share/icons/hicolor/scalable/apps/vrkedit.svg
    share/doc/vrkedit/copyright)
foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/vrkedit.png)
endforeach()
set(missing "")
foreach(f IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${f})
        list(APPEND missing ${f})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "missing in the install tree: ${missing}")
endif()

# A stone picture, looked up without regard to case as the board view does.
file(GLOB_RECURSE stones RELATIVE ${PREFIX}/share/vrkedit/bmp256 ${PREFIX}/share/vrkedit/bmp256/*/*)
if(NOT stones)
    message(FATAL_ERROR "no stone pictures under share/vrkedit/bmp256/")
endif()

# Build-time helpers stay out of the install tree.
file(GLOB bin_files RELATIVE ${PREFIX}/bin ${PREFIX}/bin/*)
list(SORT bin_files)
if(NOT bin_files STREQUAL "vrkedit;vrktool")
    message(FATAL_ERROR "bin/ holds ${bin_files}, expected vrkedit and vrktool only")
endif()

function(run_check)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}${err}")
    endif()
endfunction()

run_check(${DESKTOP_VALIDATE} ${PREFIX}/share/applications/vrkedit.desktop)
# The AppStream file, and that it names the desktop entry beside it.
run_check(${APPSTREAM} validate-tree --no-net ${PREFIX})
# The MIME database of the prefix is built from the XML: it must parse and name the globs.
run_check(${UPDATE_MIME} ${PREFIX}/share/mime)
file(READ ${PREFIX}/share/mime/globs2 globs)
foreach(glob "application/x-vrk:*.vrk" "application/x-vrk:*.vrj" "application/x-go-gib:*.gib"
        "application/x-go-ngf:*.ngf" "application/x-go-ugf:*.ugf" "application/x-go-ugf:*.ugi")
    string(FIND "${globs}" "${glob}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the MIME database of the install tree lacks ${glob}")
    endif()
endforeach()

# The desktop's cache of who opens what lists the editor for records and SGF files.
run_check(${UPDATE_DESKTOP} ${PREFIX}/share/applications)
file(READ ${PREFIX}/share/applications/mimeinfo.cache cache)
foreach(type application/x-vrk application/x-go-sgf application/x-go-gib application/x-go-ngf
        application/x-go-ugf)
    if(NOT cache MATCHES "${type}=[^\n]*vrkedit.desktop")
        message(FATAL_ERROR "the desktop entry does not open ${type}")
    endif()
endforeach()

# The installed tool runs from the install tree.
execute_process(COMMAND ${PREFIX}/bin/vrktool --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^vrktool ")
    message(FATAL_ERROR "installed vrktool --version gave ${rc}: ${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})
