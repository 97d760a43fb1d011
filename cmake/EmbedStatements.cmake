# Turns every statement of a folder (NAME.sql) into a function NAME() of one
# C++ source, declared in a generated header, that returns the statement as
# it is sent: each line that holds only "/* CLAUSE.sql */" is replaced by the
# file of that name in the clauses folder, itself assembled the same way. A
# clause that does not exist, or that includes itself, stops the build.
# cmake -DDIR=... -DCLAUSES=... -DOUTPUT=... -DHEADER=... -DNAMESPACE=... -P EmbedStatements.cmake
set(include_line "(^|\n)([ \t]*/\\* ([A-Za-z0-9_]+)\\.sql \\*/[ \t\r]*)(\n|$)")

function(assemble text_var origin)
  set(text "${${text_var}}")
  set(rounds 0)
  while(text MATCHES "${include_line}")
    set(line "${CMAKE_MATCH_2}")
    set(clause "${CLAUSES}/${CMAKE_MATCH_3}.sql")
    if(NOT EXISTS "${clause}")
      message(FATAL_ERROR "${origin}: no clause ${CMAKE_MATCH_3}.sql in ${CLAUSES}")
    endif()
    math(EXPR rounds "${rounds} + 1")
    if(rounds GREATER 64)
      message(FATAL_ERROR "${origin}: clauses that include each other")
    endif()
    file(READ "${clause}" piece)
    string(REGEX REPLACE "\n$" "" piece "${piece}")
    string(REPLACE "${line}" "${piece}" text "${text}")
  endwhile()
  set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

file(GLOB files "${DIR}/*.sql")
list(SORT files)
set(body "// Generated from ${DIR}; edit those files instead.\n#include \"duplication/Statements.h\"\nnamespace ${NAMESPACE} {\n")
string(CONCAT header "// Generated from ${DIR}: one function per statement file, named after it.\n"
       "#pragma once\n#include <string>\n"
       "// The statements the tool sends, each whole in a .sql file of its own, its\n"
       "// clauses assembled in when the program is built.\nnamespace ${NAMESPACE} {\n")
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME_WE)
  file(READ "${file}" text)
  assemble(text "${file}")
  file(WRITE "${OUTPUT}.piece" "${text}")
  file(READ "${OUTPUT}.piece" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "const std::string& ${name}()\n{\n    static const char bytes[] = {${bytes} '\\0'};\n"
                     "    static const std::string text(bytes, sizeof bytes - 1);\n    return text;\n}\n")
  string(APPEND header "const std::string& ${name}();\n")
endforeach()
file(REMOVE "${OUTPUT}.piece")
string(APPEND body "}\n")
string(APPEND header "}\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
file(WRITE "${HEADER}.tmp" "${header}")
file(COPY_FILE "${HEADER}.tmp" "${HEADER}" ONLY_IF_DIFFERENT)
file(REMOVE "${HEADER}.tmp")
