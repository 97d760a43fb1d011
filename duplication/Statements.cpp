/*
 * Builds a statement from its file, replacing a line that names another file by that file's
 * assembled text, and keeps the result for the life of the program. assembled() holds one lock
 * over both lookup and building, so threads asking together do not build the same statement twice.
 */
#include "Statements.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace duplication::statements {

namespace {

std::string assemble(const std::string& file, int depth)
{
    const std::string* text = named(file);
    if (!text)
        throw std::logic_error("Instruction inconnue : " + file);
    // Deeper nesting is taken as a loop, since a file that includes itself would never end.
    if (depth > 8)
        throw std::logic_error("Instruction qui s'inclut elle-même : " + file);
    std::string out;
    std::size_t line = 0;
    while (line < text->size()) {
        const std::size_t end = std::min(text->find('\n', line), text->size());
        const std::string content = text->substr(line, end - line);
        const std::size_t open = content.find_first_not_of(" \t");
        const std::size_t close = content.find_last_not_of(" \t\r");
        const std::string trimmed =
            open == std::string::npos ? std::string() : content.substr(open, close - open + 1);
        if (trimmed.size() > 8 && trimmed.rfind("/* ", 0) == 0 && trimmed.compare(trimmed.size() - 7, 7, ".sql */") == 0)
            out += assemble(trimmed.substr(3, trimmed.size() - 6), depth + 1);
        else
            out += content;
        out += '\n';
        line = end + 1;
    }
    return out;
}

}  // namespace

const std::string& assembled(const std::string& file)
{
    static std::mutex guard;
    static std::map<std::string, std::string> done;
    const std::lock_guard lock(guard);
    const auto found = done.find(file);
    if (found != done.end())
        return found->second;
    // References into a map stay valid when other entries are added, so callers may keep them. A
    // failed assembly adds nothing.
    return done.emplace(file, assemble(file, 0)).first->second;
}

}  // namespace duplication::statements
