# Runs colprof once for given data and arguments on this machine: what it
# made is kept in the store of the tools' answers (~/.cache/ov-tool-outputs,
# or $XDG_CACHE_HOME/ov-tool-outputs, or $OV_TOOL_CACHE; OV_TOOL_CACHE=off
# runs it every time) under a digest of the program, the data and the
# arguments, so that a fresh clone copies the profile instead of spending a
# minute of processor time making it again.
#
# cmake -DCOLPROF=<program> -DDATA=<file.ti3> -DOUT=<file.icc>
#       -DDESCRIPTION=<text> -DCOPYRIGHT=<text> -P OvStoredColprof.cmake
foreach(var COLPROF DATA OUT DESCRIPTION COPYRIGHT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "OvStoredColprof: ${var} is not given")
  endif()
endforeach()

set(store "")
if(DEFINED ENV{OV_TOOL_CACHE} AND NOT "$ENV{OV_TOOL_CACHE}" STREQUAL "")
  if(NOT "$ENV{OV_TOOL_CACHE}" STREQUAL "off")
    set(store "$ENV{OV_TOOL_CACHE}")
  endif()
elseif("$ENV{XDG_CACHE_HOME}" MATCHES "^/")
  set(store "$ENV{XDG_CACHE_HOME}/ov-tool-outputs")
elseif("$ENV{HOME}" MATCHES "^/")
  set(store "$ENV{HOME}/.cache/ov-tool-outputs")
endif()

file(SHA256 "${COLPROF}" program_digest)
file(SHA256 "${DATA}" data_digest)
string(SHA256 key "colprof\n${program_digest}\n${data_digest}\n-qm\n${DESCRIPTION}\n${COPYRIGHT}")
set(kept "${store}/colprof/${key}.icc")

get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
if(store AND EXISTS "${kept}")
  file(COPY_FILE "${kept}" "${OUT}.making")
  file(RENAME "${OUT}.making" "${OUT}")
  return()
endif()

# colprof names its output after its input's base name.
set(base "${out_dir}/making")
file(COPY_FILE "${DATA}" "${base}.ti3")
execute_process(COMMAND "${COLPROF}" -qm -D "${DESCRIPTION}" -C "${COPYRIGHT}" -O "${base}.icc" "${base}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${base}.icc")
  message(FATAL_ERROR "colprof failed (${status}) on ${DATA}")
endif()
if(store)
  # Another build may store the same profile at the same time: each writes
  # its own file and renames it into place.
  string(RANDOM LENGTH 12 nonce)
  file(MAKE_DIRECTORY "${store}/colprof")
  file(COPY_FILE "${base}.icc" "${kept}.${nonce}")
  file(RENAME "${kept}.${nonce}" "${kept}")
endif()
file(RENAME "${base}.icc" "${OUT}")
