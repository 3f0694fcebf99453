# The files the batch tool makes of itself: its man page (gzip -9n, as Debian wants it: no name
# or time in the header) and its completion scripts for bash, zsh and fish, written into
# STAGED. Run after every link of the tool, so that they are always those of the tool built.
#   cmake -DTOOL=path/veskgen-batch -DSTAGED=folder -DGZIP=path/gzip -P BatchToolFiles.cmake
foreach(variable TOOL STAGED GZIP)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "BatchToolFiles.cmake needs -D${variable}=...")
  endif()
endforeach()
file(MAKE_DIRECTORY ${STAGED}/completions)
set(outputs
  "man|${STAGED}/veskgen-batch.1"
  "complete-bash|${STAGED}/completions/veskgen-batch"
  "complete-zsh|${STAGED}/completions/_veskgen-batch"
  "complete-fish|${STAGED}/completions/veskgen-batch.fish")
foreach(output IN LISTS outputs)
  string(REPLACE "|" ";" pair "${output}")
  list(GET pair 0 kind)
  list(GET pair 1 file)
  execute_process(COMMAND ${TOOL} --generate ${kind} OUTPUT_FILE ${file}.new
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} --generate ${kind} failed: ${status}")
  endif()
  file(RENAME ${file}.new ${file})
endforeach()
execute_process(COMMAND ${GZIP} -9nc INPUT_FILE ${STAGED}/veskgen-batch.1
  OUTPUT_FILE ${STAGED}/veskgen-batch.1.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip of the man page failed: ${status}")
endif()
