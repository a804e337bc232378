# The wxWidgets application and the simulator's video side.
# Included by the top-level CMakeLists.txt.

# Everything of the application except its entry point, so that tests can run
# the real classes in their own event loop. Source folders that belong to the
# GUI-free core are left out.
file(GLOB_RECURSE _tavlin_app_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/Sources/*.cpp)
list(FILTER _tavlin_app_sources EXCLUDE REGEX "/Sources/(VISCA|Layout/Camera)/")
list(FILTER _tavlin_app_sources EXCLUDE REGEX "/Sources/(AppLog|main)\\.cpp$")

add_library(tavlin-app STATIC ${_tavlin_app_sources})
target_include_directories(tavlin-app PUBLIC ${CMAKE_SOURCE_DIR}/Sources)
target_link_libraries(tavlin-app PUBLIC tavlin-core ${wxWidgets_LIBRARIES} ${CMAKE_DL_LIBS} Threads::Threads)

add_executable(tavlin-manager ${CMAKE_SOURCE_DIR}/Sources/main.cpp)
target_link_libraries(tavlin-manager PRIVATE tavlin-app)

# The simulator's video side, when the simulator does not build it itself.
if(NOT TARGET camsim-ndi AND EXISTS ${CMAKE_SOURCE_DIR}/Simulator/ndi/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/Simulator/ndi ${CMAKE_BINARY_DIR}/Simulator/ndi)
endif()

if(EXISTS ${CMAKE_SOURCE_DIR}/bench/ndi/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/bench/ndi ${CMAKE_BINARY_DIR}/bench/ndi)
endif()
