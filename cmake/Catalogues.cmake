# The catalogues of the interface's languages: every translations/orvanel_<language>.ts is
# compiled with lrelease and built into the Qt layer under :/i18n, so nothing is installed
# beside the program. A new language is one more file there.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
file(GLOB ORVANEL_CATALOGUES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/orvanel_*.ts)
set(ORVANEL_CATALOGUE_DIR ${PROJECT_SOURCE_DIR}/translations)
qt_add_lrelease(orvanel_shell TS_FILES ${ORVANEL_CATALOGUES}
  QM_FILES_OUTPUT_VARIABLE ORVANEL_QM_FILES)
qt_add_resources(orvanel_shell catalogues
  PREFIX "/i18n" BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${ORVANEL_QM_FILES})

# The tr() texts of the sources, as lupdate finds them: the check below wants each of them in
# every catalogue.
file(GLOB ORVANEL_TR_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/shell/*.cpp ${PROJECT_SOURCE_DIR}/shell/*.h)
list(APPEND ORVANEL_TR_SOURCES ${PROJECT_SOURCE_DIR}/app/main.cpp)
set(ORVANEL_TR_KEYS ${PROJECT_BINARY_DIR}/i18n/source-texts.ts)
add_custom_command(OUTPUT ${ORVANEL_TR_KEYS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/i18n
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ORVANEL_TR_KEYS}
  COMMAND Qt6::lupdate -silent -locations none ${ORVANEL_TR_SOURCES} -ts ${ORVANEL_TR_KEYS}
  DEPENDS ${ORVANEL_TR_SOURCES}
  COMMENT "Collecting the tr() texts of the sources")

# The helper that adds the interface's texts to the catalogues (scripts/translations runs it
# after lupdate), and the reader's program that lists those texts for it. The helper sees only
# the base and the catalogue files of the shell: the texts reach it as a file.
add_executable(orvanel-texts app/TextsMain.cpp)
orvanel_whole_tree(orvanel-texts)
target_link_libraries(orvanel-texts PRIVATE orvanel_app orvanel_platform orvanel_content)
add_executable(orvanel-catalogue tools/catalogue/main.cpp)
orvanel_layer(orvanel-catalogue base shell)
target_link_libraries(orvanel-catalogue PRIVATE orvanel_shell orvanel_base)

# Every text of the interface has a finished translation in every catalogue: a test per text,
# run as a step of the build, which fails when one is missing.
function(orvanel_catalogue_tests)
  add_executable(catalogue_tests tests/platform/CatalogueTest.cpp)
  orvanel_whole_tree(catalogue_tests)
  target_link_libraries(catalogue_tests PRIVATE orvanel_app orvanel_shell orvanel_platform
    orvanel_embedded_volume GTest::gtest_main)
  target_compile_definitions(catalogue_tests PRIVATE
    ORVANEL_CATALOGUE_DIR="${ORVANEL_CATALOGUE_DIR}" ORVANEL_TR_KEYS="${ORVANEL_TR_KEYS}")
  gtest_discover_tests(catalogue_tests DISCOVERY_MODE PRE_TEST)
  set(stamp ${PROJECT_BINARY_DIR}/i18n/catalogues-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND catalogue_tests --gtest_brief=1
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS catalogue_tests ${ORVANEL_CATALOGUES} ${ORVANEL_TR_KEYS}
    COMMENT "Checking that every interface text has a translation in every catalogue")
  add_custom_target(catalogue_check ALL DEPENDS ${stamp})
endfunction()

# The interface in each language on the offscreen platform.
function(orvanel_language_tests)
  orvanel_window_suite(qt_language_tests tests/app/QtLanguageTest.cpp)
endfunction()
