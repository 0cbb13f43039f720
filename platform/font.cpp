#include "platform/font.h"

#include <sstream>

namespace zorbicle::platform {

std::vector<std::string> Font::Wrap(const std::string& utf8, int width) const {
  std::vector<std::string> lines;
  std::istringstream words(utf8);
  std::string word, line;
  while (words >> word) {
    const std::string longer = line.empty() ? word : line + ' ' + word;
    if (!line.empty() && Width(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace zorbicle::platform
