# Turns every .sql file of a folder into a function of one C++ source that
# returns the file's exact bytes; the function is named after the file.
# cmake -DDIR=... -DOUTPUT=... -DNAMESPACE=... -P EmbedStatements.cmake
file(GLOB files "${DIR}/*.sql")
list(SORT files)
set(body "// Generated from ${DIR}; edit those files instead.\n#include <string>\nnamespace ${NAMESPACE} {\n")
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME_WE)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "const std::string& ${name}()\n{\n    static const char bytes[] = {${bytes} '\\0'};\n"
                     "    static const std::string text(bytes, sizeof bytes - 1);\n    return text;\n}\n")
endforeach()
string(APPEND body "const std::string* named(const std::string& file)\n{\n")
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME_WE)
  get_filename_component(base "${file}" NAME)
  string(APPEND body "    if (file == \"${base}\")\n        return &${name}();\n")
endforeach()
string(APPEND body "    return nullptr;\n}\n}\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
