# Turns a file into a C++ source defining a std::string with its exact bytes.
# cmake -DINPUT=... -DOUTPUT=... -DNAMESPACE=... -DFUNCTION=... -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; edit that file instead.\n#include <string>\nnamespace ${NAMESPACE} {\nconst std::string& ${FUNCTION}()\n{\n    static const char bytes[] = {${bytes} '\\0'};\n    static const std::string text(bytes, sizeof bytes - 1);\n    return text;\n}\n}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
