# SPDX-License-Identifier: GPL-2.0-or-later
# Tests of the documents: the manual pages read without a warning and say
# where reports go, the text files keep to their widths, the messages the
# manual quotes are the program's own (and every message of the program is
# in it), the field guide's worked example and the README's first survey,
# typed into the program, give what they print (and the exporter the
# example's closure report and plat), and the copyright file names the
# licence.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# A checker of tests/docs and its own test, which must see it catch the
# faults it is there to catch.
function(travero_docs_check name checker)
  add_test(NAME docs.${name}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/docs/${checker}.py ${ARGN})
  add_test(NAME docs.${name}_check_catches_faults
    COMMAND ${PROJECT_SOURCE_DIR}/tests/docs/${checker}_test.sh
            ${PROJECT_SOURCE_DIR}/tests/docs/${checker}.py)
endfunction()

file(GLOB TRAVERO_MAN_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.1)
add_test(NAME docs.man_pages
  COMMAND ${PROJECT_SOURCE_DIR}/tests/docs/check_man_pages.sh ${TRAVERO_MAN_PAGES})

# The program's page, as the exporter's and the importer's: every option of
# --help has a paragraph of its own.
add_test(NAME docs.man_page_options
  COMMAND ${PROJECT_SOURCE_DIR}/tests/export/man_page_test.sh
          ${PROJECT_SOURCE_DIR}/docs/man/travero.1 $<TARGET_FILE:travero>)
set_tests_properties(docs.man_page_options PROPERTIES SKIP_RETURN_CODE 77)

add_test(NAME docs.bug_report_pages
  COMMAND ${PROJECT_SOURCE_DIR}/tests/docs/check_bug_report_pages.sh ${PROJECT_SOURCE_DIR})

travero_docs_check(copyright check_copyright ${PROJECT_SOURCE_DIR})

file(GLOB TRAVERO_TEXT_DOCUMENTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.TXT)
travero_docs_check(text_width check_text_width ${TRAVERO_TEXT_DOCUMENTS})

travero_docs_check(manual_messages check_manual_messages ${PROJECT_SOURCE_DIR})

add_test(NAME docs.field_guide_example
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/docs/field_guide_example.py
          $<TARGET_FILE:travero> ${PROJECT_SOURCE_DIR}/docs)

# Its closure report, made by the exporter from the example's file.
add_test(NAME docs.field_guide_report
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/docs/field_guide_report.py
          $<TARGET_FILE:travero> $<TARGET_FILE:travero-export> ${PROJECT_SOURCE_DIR}/docs)

# Its plat, read back with poppler's pdftotext (skipped without it).
add_test(NAME docs.field_guide_plat
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/docs/field_guide_plat.py
          $<TARGET_FILE:travero> $<TARGET_FILE:travero-export> ${PROJECT_SOURCE_DIR}/docs)
set_tests_properties(docs.field_guide_plat PROPERTIES SKIP_RETURN_CODE 77)

add_test(NAME docs.readme_first_survey
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/docs/readme_first_survey.py
          $<TARGET_FILE:travero> ${PROJECT_SOURCE_DIR}/README.md)

# The real program's arguments: --help, --version and one it does not know.
add_test(NAME docs.command_line
  COMMAND ${PROJECT_SOURCE_DIR}/tests/docs/check_command_line.sh $<TARGET_FILE:travero>
          ${PROJECT_SOURCE_DIR}/docs ${PROJECT_VERSION})

# The exporter's examples of the README and of its page, run on the Hollow
# Lot, say nothing on standard error, and the page quotes its report.
add_test(NAME docs.exporter_examples
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/docs/exporter_examples.py
          $<TARGET_FILE:travero> $<TARGET_FILE:travero-export> ${PROJECT_SOURCE_DIR}/docs
          ${PROJECT_SOURCE_DIR}/README.md)
