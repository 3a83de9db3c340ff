# SPDX-License-Identifier: GPL-2.0-or-later
# A manual page that names where reports of faults go. The pages in
# docs/man send reports to whoever provided the copy, on a line of its
# own; travero_bug_report_page writes a copy of a page with that line
# replaced by the address, escaped for roff.
#   cmake -DINPUT=PAGE -DOUTPUT=COPY -DADDRESS=TEXT -P bug_report_page.cmake
# does the same from the command line.
function(travero_bug_report_page input output address)
  file(READ ${input} page)
  set(line "whoever provided this copy.\n")
  string(FIND "${page}" "\n${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${input} has no line \"whoever provided this copy.\" to name the address on")
  endif()
  # A backslash is roff's escape and a hyphen would print as a dash; \& keeps
  # an address that begins with a point or a quote from being a request.
  string(REPLACE "\\" "\\e" address "${address}")
  string(REPLACE "-" "\\-" address "${address}")
  string(REPLACE "\n${line}" "\n\\&${address}.\n" page "${page}")
  file(WRITE ${output} "${page}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  travero_bug_report_page("${INPUT}" "${OUTPUT}" "${ADDRESS}")
endif()
