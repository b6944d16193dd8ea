# cmake -DSOURCE=<help folder> -DWORK=<scratch folder> -DOUTPUT=<Vexora.chm>
#       -DCHMCMD=<chmcmd> -DICONV=<iconv> -P Compile.cmake
# Copies the help's pages into WORK in Windows-1251 (their charset
# declarations changed to match) and compiles them. A character that
# Windows-1251 lacks, a missing page or a broken link fails the build.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB sources ${SOURCE}/*.html ${SOURCE}/*.hh?)
foreach(source ${sources})
  get_filename_component(name ${source} NAME)
  file(READ ${source} text)
  string(REPLACE "charset=utf-8" "charset=windows-1251" text "${text}")
  file(WRITE ${WORK}/${name}.utf8 "${text}")
  execute_process(COMMAND ${ICONV} -f UTF-8 -t CP1251 ${WORK}/${name}.utf8
    OUTPUT_FILE ${WORK}/${name} ERROR_VARIABLE error RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "help/${name}: not convertible to Windows-1251: ${error}")
  endif()
  file(REMOVE ${WORK}/${name}.utf8)
endforeach()
execute_process(COMMAND ${CHMCMD} Vexora.hhp WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR log MATCHES "(Error|Warning|not found|missing)")
  message(FATAL_ERROR "chmcmd failed on the help:\n${log}")
endif()
file(COPY_FILE ${WORK}/Vexora.chm ${OUTPUT})
