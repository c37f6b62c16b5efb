# cmake -DROOT=<source folder> -DWORK=<scratch folder> -DGENERATOR=<generator>
#       -DCXX=<compiler> -P shipped_flags.cmake
#
# Fails when the shipped build, configured with the settings scripts/run.sh
# gives it, would compile QT_FORCE_ASSERTS (a broken invariant would stop a
# till mid-sale instead of being logged), or when a test build would not
# (a broken invariant would go by unseen in the tests). Both builds are only
# configured, from flags_probe/, which takes its flags from
# cmake/ZarvoCompiler.cmake as every target of the program does.
foreach(var ROOT WORK GENERATOR CXX)
  if(NOT ${var})
    message(FATAL_ERROR "shipped_flags.cmake needs -D${var}=...")
  endif()
endforeach()

# The shipped build's own settings, read from the line of run.sh that sets
# them (the caller's ${ZARVO_CMAKE_ARGS} after them is left out).
file(STRINGS "${ROOT}/scripts/run.sh" lines REGEX "^export ZARVO_CMAKE_ARGS=")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "scripts/run.sh has ${count} lines that set ZARVO_CMAKE_ARGS, not one: "
    "this check cannot tell how the shipped build is configured")
endif()
string(REGEX REPLACE "^export ZARVO_CMAKE_ARGS=\"?" "" shipped "${lines}")
string(REGEX REPLACE "\\$\\{ZARVO_CMAKE_ARGS[^}]*\\}" "" shipped "${shipped}")
string(REGEX REPLACE "\"[ \t]*$" "" shipped "${shipped}")
separate_arguments(shipped UNIX_COMMAND "${shipped}")

# Configures the probe into a fresh folder with ARGN and says whether any of
# its compile commands defines QT_FORCE_ASSERTS.
function(probe_forces_asserts name out)
  set(dir "${WORK}/${name}")
  file(REMOVE_RECURSE "${dir}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${ROOT}/tests/build/flags_probe" -B "${dir}" -G "${GENERATOR}"
            "-DCMAKE_CXX_COMPILER=${CXX}" "-DZARVO_ROOT=${ROOT}" -DCMAKE_BUILD_TYPE=Release ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring the ${name} probe (${ARGN}) failed:\n${output}")
  endif()
  set(commands "${dir}/compile_commands.json")
  if(NOT EXISTS "${commands}")
    message(FATAL_ERROR "the ${name} probe wrote no ${commands}")
  endif()
  file(READ "${commands}" json)
  string(JSON entries LENGTH "${json}")
  if(entries EQUAL 0)
    message(FATAL_ERROR "the ${name} probe has no compile command to check")
  endif()
  string(FIND "${json}" "QT_FORCE_ASSERTS" at)
  if(at EQUAL -1)
    set(${out} OFF PARENT_SCOPE)
  else()
    set(${out} ON PARENT_SCOPE)
  endif()
endfunction()

probe_forces_asserts(shipped shipped_forces ${shipped})
probe_forces_asserts(test test_forces)
if(shipped_forces)
  message(FATAL_ERROR "the shipped build (scripts/run.sh: ${shipped}) is compiled with QT_FORCE_ASSERTS: "
    "a broken invariant would stop a till instead of being logged")
endif()
if(NOT test_forces)
  message(FATAL_ERROR "a test build is compiled without QT_FORCE_ASSERTS: a broken invariant would go by unseen")
endif()
message(STATUS "shipped build (${shipped}): no QT_FORCE_ASSERTS; test build: QT_FORCE_ASSERTS")
