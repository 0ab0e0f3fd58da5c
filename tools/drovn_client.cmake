# drovn-client: the client, headless or in a window on the SDL2 backend (--window), offline on the
# bundled local rules or against a game server. A thin main around the drovn_client_tool library,
# which the tests drive in-process.
find_package(CLI11 REQUIRED)
find_package(nlohmann_json REQUIRED)

add_library(drovn_client_tool STATIC ${CMAKE_CURRENT_SOURCE_DIR}/drovn_client/client_tool.cpp)
target_include_directories(drovn_client_tool PUBLIC ${PROJECT_SOURCE_DIR})
# The bundled rules are found as drovn-replay finds them: in the source tree first, then in data/
# beside the program.
target_link_libraries(drovn_client_tool PUBLIC app app_headless visuals ui_battle ui_menu ui_menu_header ui_menu_challenges
                      ui_menu_levelup ui_menu_news ui_menu_leaderboard ui_menu_season_reset ui_menu_options ui_menu_profile
                      ui_menu_card_of_the_day ui_collection_deck platform_headless platform_sdl2 ui_shop_chest_popup
                      tutorial ui_clan_page ui_collection_cardinfo ui_menu_replays ui_menu_dropdown
                      PRIVATE drovn_replay_tool CLI11::CLI11 nlohmann_json::nlohmann_json)
# The shop's screens.
target_link_libraries(drovn_client_tool PUBLIC ui_shop_chest_unlock ui_shop_shortage ui_shop_champion_chest)
# The season rune screen.
target_link_libraries(drovn_client_tool PUBLIC ui_collection_runes)
# The daily login reward popup.
target_link_libraries(drovn_client_tool PUBLIC ui_shop_daily)
# The crafting screen and the tier list.
target_link_libraries(drovn_client_tool PUBLIC ui_collection_crafting ui_collection_tiers)
# The shop page.
target_link_libraries(drovn_client_tool PUBLIC ui_shop_page)
# The rune info popup on the rune screen.
target_link_libraries(drovn_client_tool PUBLIC ui_collection_runes_info)
# The special offers' launch carousel.
target_link_libraries(drovn_client_tool PUBLIC ui_shop_offers)

# A development build (DROVN_DEVELOPMENT) puts the debug tools into the client.
if(DROVN_DEVELOPMENT)
  target_link_libraries(drovn_client_tool PUBLIC debugtools)
  target_compile_definitions(drovn_client_tool PRIVATE DROVN_DEVELOPMENT=1)
endif()

# How the client's program is linked. An optimised g++ build takes the C++ runtime (libstdc++,
# libgcc) from its static archives and records only the shared libraries the program calls
# (--as-needed): the dynamic loader maps fewer libraries and binds far fewer symbols before main.
# No shared library the client links needs the shared C++ runtime (fmt is taken as headers); one
# opened later (a decoder under the mixer) brings its own. The sanitizers' run-time libraries and
# the builds for libc++ keep the shared runtime.
function(drovn_client_link_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT (DROVN_SANITIZE OR DROVN_TSAN OR DROVN_FUZZ OR DROVN_PORTABLE_DEPS))
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed)
  endif()
endfunction()

add_executable(drovn-client ${CMAKE_CURRENT_SOURCE_DIR}/drovn_client/main.cpp)
target_link_libraries(drovn-client PRIVATE drovn_client_tool)
drovn_client_link_options(drovn-client)
set_target_properties(drovn-client PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

file(GLOB DROVN_CLIENT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/drovn_client/tests/*_test.cpp)
# The tests that open the client's window (label "window": SDL's dummy driver in the ordinary
# run, real X11 windows on a virtual display in scripts/test).
set(DROVN_CLIENT_WINDOW_TESTS ${DROVN_CLIENT_TESTS})
list(FILTER DROVN_CLIENT_WINDOW_TESTS INCLUDE REGEX "_window_test\\.cpp$")
list(FILTER DROVN_CLIENT_TESTS EXCLUDE REGEX "_window_test\\.cpp$")
if(DROVN_CLIENT_WINDOW_TESTS)
  # Trainer battles drawn whole, a minute or more each under the sanitizers.
  drovn_test(drovn_client_window_tests SOURCES ${DROVN_CLIENT_WINDOW_TESTS}
             DEPS drovn_client_tool server_test_support coordinators_test_relay battle_coordinators_test_support ui_testing ui_testing_menu LABELS window COST 60)
endif()
if(DROVN_CLIENT_TESTS)
  # Whole client runs, online and offline: up to half a minute each.
  drovn_test(drovn_client_tests SOURCES ${DROVN_CLIENT_TESTS}
             DEPS drovn_client_tool server_test_support coordinators_test_relay app_test_support COST 10)
  if(TARGET drovn_client_tests)
    target_compile_definitions(drovn_client_tests PRIVATE DROVN_CLIENT_PROGRAM="$<TARGET_FILE:drovn-client>")
    add_dependencies(drovn_client_tests drovn-client)
  endif()
endif()
