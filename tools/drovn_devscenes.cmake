# drovn-devscenes: opens one development scene by name, in a window on the SDL2 backend or
# headless. Development builds only (DROVN_DEVELOPMENT); never linked into the client. A thin main
# around the drovn_devscenes_tool library, which the tests drive in-process; the scenes' own
# libraries join the tool's link below, one line each.
if(NOT DROVN_DEVELOPMENT)
  return()
endif()
find_package(CLI11 REQUIRED)

add_library(drovn_devscenes_tool STATIC ${CMAKE_CURRENT_SOURCE_DIR}/drovn_devscenes/devscenes_tool.cpp
                                        ${CMAKE_CURRENT_SOURCE_DIR}/drovn_devscenes/scenes.cpp
                                        ${CMAKE_CURRENT_SOURCE_DIR}/drovn_devscenes/visual_scenes.cpp)
target_include_directories(drovn_devscenes_tool PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(drovn_devscenes_tool PUBLIC platform_engine platform_headless platform_sdl2 PRIVATE CLI11::CLI11)
# The simulation test scenes.
target_link_libraries(drovn_devscenes_tool PUBLIC debugtools_sim_scenes)
# The kingdom graphics test and the unit and terrain tools, with the battle's visuals they show.
target_link_libraries(drovn_devscenes_tool PUBLIC debugtools_graphics_test debugtools_unit_tools visuals)

add_executable(drovn-devscenes ${CMAKE_CURRENT_SOURCE_DIR}/drovn_devscenes/main.cpp)
target_link_libraries(drovn-devscenes PRIVATE drovn_devscenes_tool)
set_target_properties(drovn-devscenes PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

file(GLOB DROVN_DEVSCENES_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/drovn_devscenes/tests/*_test.cpp)
if(DROVN_DEVSCENES_TESTS)
  drovn_test(drovn_devscenes_tests SOURCES ${DROVN_DEVSCENES_TESTS} DEPS drovn_devscenes_tool ui_testing LABELS window)
endif()
