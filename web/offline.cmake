# Writes the service worker into the site once everything else is there: its list names every
# file of the site, whatever put it there, and its version is the release and a digest of the
# files' contents, so that any change to the page is a new version.
#   cmake -DSITE=DIR -DTEMPLATE=sw.js.in -DRELEASE=VERSION -P offline.cmake

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)

set(digests "")
set(names "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  if(names)
    string(APPEND names ", ")
  endif()
  string(APPEND names "\"./${file}\"")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)

set(ZINDRAL_CACHE_VERSION "${RELEASE}-${digest}")
set(ZINDRAL_SITE_FILES "${names}")
file(READ ${TEMPLATE} worker)
string(CONFIGURE "${worker}" worker @ONLY)
# Written only when it changed: the browser compares the script byte for byte.
set(old "")
if(EXISTS ${SITE}/sw.js)
  file(READ ${SITE}/sw.js old)
endif()
if(NOT old STREQUAL worker)
  file(WRITE ${SITE}/sw.js "${worker}")
endif()
