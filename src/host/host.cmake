# The JNI host (optional): built with a JDK's JNI headers and libjvm; the Java
# side (src/host/java) is compiled with javac into the build folder. Without a
# JDK the rest of the project builds and the JNI host and its tests are left out.
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI QUIET)
find_package(Java QUIET COMPONENTS Development)
# A package for players leaves it out (it would need a JDK at run time).
option(PRIMORDIAL_JNI "Build the JNI host (needs a JDK)" ON)
if(PRIMORDIAL_JNI AND JNI_FOUND AND JAVA_JVM_LIBRARY AND Java_JAVAC_EXECUTABLE)
  message(STATUS "JNI host: ${JAVA_JVM_LIBRARY}")
  target_compile_definitions(pe_host PUBLIC PRIMORDIAL_HAS_JNI=1)
  target_include_directories(pe_host PUBLIC ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
  # libjvm is loaded when a Java VM is first started, not with the executable.
  target_compile_definitions(pe_host PRIVATE PRIMORDIAL_JVM_LIBRARY="${JAVA_JVM_LIBRARY}")
  target_link_libraries(pe_host PUBLIC ${CMAKE_DL_LIBS})

  file(GLOB_RECURSE HOST_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/java/*.java)
  set(HOST_JAVA_CLASSES ${CMAKE_BINARY_DIR}/java-classes)
  add_custom_command(
    OUTPUT ${HOST_JAVA_CLASSES}/.built
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HOST_JAVA_CLASSES}
    COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -d ${HOST_JAVA_CLASSES} ${HOST_JAVA_SOURCES}
    COMMAND ${CMAKE_COMMAND} -E touch ${HOST_JAVA_CLASSES}/.built
    DEPENDS ${HOST_JAVA_SOURCES}
    COMMENT "Compiling the Java host classes")
  add_custom_target(host_java_classes ALL DEPENDS ${HOST_JAVA_CLASSES}/.built)
  add_dependencies(pe_host host_java_classes)
  if(TARGET primordial_jvm_tests)
    target_compile_definitions(primordial_jvm_tests PRIVATE PRIMORDIAL_JAVA_CLASSES="${HOST_JAVA_CLASSES}")
  endif()
  if(TARGET primordial)
    target_compile_definitions(primordial PRIVATE PRIMORDIAL_JAVA_CLASSES="${HOST_JAVA_CLASSES}")
  endif()
else()
  message(STATUS "JNI host: no JDK found; left out")
endif()
