#pragma once

#include <string>
#include <string_view>

namespace zelto {

// The texts that register the tool server with an outside assistant client, for the program at
// `serverPath`. The path is quoted so that the text stays valid whatever it holds: the client reads
// the configuration as JSON, and a shell reads the command line.

// The client's desktop configuration: seven lines, the path as a JSON string, no final line feed.
std::string toolServerConfiguration(std::string_view serverPath);

// The command line of the client's command-line tool: the path in double quotes when a shell keeps
// it as written there, else in single quotes.
std::string toolServerCommand(std::string_view serverPath);

}  // namespace zelto
