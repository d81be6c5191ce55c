# Writes the site's service worker: the files it keeps, and a version that
# is the hash of all of them, so a new build makes a new worker.
#   cmake -DSITE=dir -DTEMPLATE=service_worker.js -DFILES=a,b -P service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(listed "'./'")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND listed ", './${file}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
set(SITE_FILES ${listed})
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
