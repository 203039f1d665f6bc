# Runs a benchmark with its report as JSON on standard output and fails unless that output reads as
# JSON whole, with a benchmark in it: nothing else the program prints may land among the report.
#   cmake -DPROGRAM=<benchmark> -DFILTER=<regex> -P report_json.cmake
execute_process(COMMAND ${PROGRAM} --benchmark_filter=${FILTER} --benchmark_repetitions=1 --benchmark_format=json
                OUTPUT_VARIABLE report RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${status}")
endif()
string(JSON runs ERROR_VARIABLE error LENGTH "${report}" benchmarks)
if(error OR runs LESS 1)
  message(FATAL_ERROR "standard output is not a report in JSON (${error}):\n${report}")
endif()
message(STATUS "a report of ${runs} runs in JSON")
