/*
 * Splits a stored line into runs of equal attribute bytes and empties both lines of a text. A
 * caller can walk a line by passing NextPosition back to GetRun until the run is empty.
 */
#include "texts/td_message.h"

namespace dz {

TextRun TTdMessageType::GetRun(int lineIndex, int position) const {
  const std::string& line = Message.Lines.at(static_cast<std::size_t>(lineIndex));
  const std::string& attributes = Message.Attributes.at(static_cast<std::size_t>(lineIndex));
  TextRun result;
  const std::size_t start = position < 1 ? 0 : static_cast<std::size_t>(position - 1);
  result.NextPosition = static_cast<int>(start) + 1;
  if (start >= line.size() || start >= attributes.size()) {
    return result;
  }
  const char attribute = attributes[start];
  result.Kind = static_cast<TCharKind>(static_cast<unsigned char>(attribute) - 128);
  std::size_t end = start;
  // With attributes 129, 129, 130, position 1 gives two characters and NextPosition 3. The shorter
  // of the two strings ends the run.
  while (end < line.size() && end < attributes.size() && attributes[end] == attribute) {
    ++end;
  }
  result.Run = line.substr(start, end - start);
  result.NextPosition = static_cast<int>(end) + 1;
  return result;
}

void TTdMessageType::Clear() {
  for (std::size_t line = 0; line < kLinesPerText; ++line) {
    Message.Lines[line].clear();
    Message.Attributes[line].clear();
  }
}

} // namespace dz
