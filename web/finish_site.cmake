# Finishes the servable folder SITE after its files are in place:
#   cmake -DSITE=folder [-DICONS=folder] -DWORKER=web/vdome-sw.js
#         -DMANIFEST=web/vdome.webmanifest.in -P finish_site.cmake
#  - the icons that make_icon wrote in ICONS (ICONS/SIZE/NAME.png), copied
#    to SITE/icons as vdome-SIZE.png (no SVG: the browser reads a manifest's
#    SVG icon on the page's own thread at every start, which cost 5 ms of
#    a start here, and the PNGs are all that installing the app needs);
#  - the app manifest (vdome.webmanifest), with every icon in SITE/icons;
#  - the script wasm-variant.js written into index.html in place of the
#    page's <script src="wasm-variant.js"></script>;
#  - the service worker (vdome-sw.js): WORKER after a first line that names
#    each file of the site with the SHA-256 of its content, and the build
#    as the SHA-256 of that list, so that any change of any file gives a new
#    worker and with it a new cache;
#  - beside each file that compresses, FILE.gz (gzip -9) and FILE.br
#    (brotli, best quality), which the server sends to browsers that take
#    them.
# Running it again on a finished folder (after changing a file) makes the
# folder of a new build: the old worker and compressed copies are replaced.
cmake_minimum_required(VERSION 3.25)
foreach(var SITE WORKER MANIFEST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "finish_site.cmake needs -D${var}=")
  endif()
endforeach()

set(worker_name vdome-sw.js)
# Files that are already compressed gain nothing from gzip or brotli.
set(stored_as_is_regex "\\.(png|gz|br)$")
# Hex digits of a file's hash kept in the list: 64 bits make a collision
# between two builds of one file practically impossible.
set(hash_digits 16)

file(GLOB_RECURSE old_compressed ${SITE}/*.gz ${SITE}/*.br)
if(old_compressed)
  file(REMOVE ${old_compressed})
endif()
file(REMOVE ${SITE}/${worker_name})

if(DEFINED ICONS)
  file(GLOB_RECURSE made_pngs ${ICONS}/*.png)
  foreach(png IN LISTS made_pngs)
    get_filename_component(size_dir ${png} DIRECTORY)
    get_filename_component(size ${size_dir} NAME)
    if(size MATCHES "^[0-9]+$")
      file(COPY_FILE ${png} ${SITE}/icons/vdome-${size}.png)
    endif()
  endforeach()
endif()

# The manifest's icons: every PNG of SITE/icons (named vdome-SIZE.png).
file(GLOB icon_pngs RELATIVE ${SITE} ${SITE}/icons/*.png)
set(icons "")
foreach(icon IN LISTS icon_pngs)
  if(icon MATCHES "-([0-9]+)\\.png$")
    set(size ${CMAKE_MATCH_1})
    list(APPEND icons
         "    { \"src\": \"${icon}\", \"sizes\": \"${size}x${size}\", \"type\": \"image/png\", \"purpose\": \"any\" }")
  endif()
endforeach()
list(JOIN icons ",\n" ICONS)
configure_file(${MANIFEST} ${SITE}/vdome.webmanifest @ONLY)

# The page's choice of the program's build (wasm-variant.js) runs inline in
# its head, so that a first visit knows which build to fetch without
# waiting for one more file first; the service worker imports the file.
set(variant_tag "<script src=\"wasm-variant.js\"></script>")
file(READ ${SITE}/index.html page)
string(FIND "${page}" "${variant_tag}" variant_at)
if(variant_at GREATER_EQUAL 0)
  file(READ ${SITE}/wasm-variant.js variant)
  string(REPLACE "${variant_tag}" "<script>\n${variant}</script>" page "${page}")
  file(WRITE ${SITE}/index.html "${page}")
endif()

# The list of the site's files and their hashes, in a fixed order.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(SORT files)
set(entries "")
foreach(name IN LISTS files)
  file(SHA256 ${SITE}/${name} hash)
  string(SUBSTRING ${hash} 0 ${hash_digits} hash)
  list(APPEND entries "\"${name}\":\"${hash}\"")
endforeach()
list(JOIN entries "," listed)
string(SHA256 build "${listed}")
string(SUBSTRING ${build} 0 ${hash_digits} build)
file(READ ${WORKER} worker)
file(WRITE ${SITE}/${worker_name}
     "self.VDOME_SITE = {\"build\":\"${build}\",\"files\":{${listed}}};\n${worker}")
list(APPEND files ${worker_name})

find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
if(NOT BROTLI)
  message(WARNING "no brotli program: the site gets gzip copies only")
endif()
foreach(name IN LISTS files)
  if(name MATCHES "${stored_as_is_regex}")
    continue()
  endif()
  set(file ${SITE}/${name})
  file(SIZE ${file} size)
  # -n: no name or time inside, so one content always gives one copy.
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${file} COMMAND_ERROR_IS_FATAL ANY)
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  # A copy no smaller than the file is of no use.
  foreach(ext gz br)
    if(EXISTS ${file}.${ext})
      file(SIZE ${file}.${ext} packed)
      if(packed GREATER_EQUAL size)
        file(REMOVE ${file}.${ext})
      endif()
    endif()
  endforeach()
endforeach()
