# Finishes the browser bundle after the game is linked: the page, its script, the manifest
# and the icons beside the loader, WebAssembly and data, and the service worker stamped with
# a version made from every file it keeps, so that each build that changes one is a new
# version for the browsers that have the old.
#   cmake -DSHELL=web/shell -DOUT=build/web -DICON=assets/art/icon.svg -P web/Bundle.cmake
foreach(file index.html tilecross-page.js manifest.webmanifest)
    file(COPY_FILE "${SHELL}/${file}" "${OUT}/${file}" ONLY_IF_DIFFERENT)
endforeach()
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
foreach(size 192 512)
    execute_process(COMMAND "${RSVG_CONVERT}" -w ${size} -h ${size} -o "${OUT}/icon-${size}.png"
        "${ICON}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(hashes "")
foreach(file index.html tilecross-page.js tilecross.js tilecross.wasm tilecross.data
        manifest.webmanifest icon-192.png icon-512.png)
    file(SHA256 "${OUT}/${file}" hash)
    string(APPEND hashes "${hash}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 TILECROSS_BUNDLE_VERSION)
configure_file("${SHELL}/sw.js" "${OUT}/sw.js" @ONLY)
