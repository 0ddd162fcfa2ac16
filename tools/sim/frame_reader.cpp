/*
 * Buffers line bytes one at a time and after each takes whatever is complete off the front, so
 * inputs come out in order of arrival. Between calls the buffer is empty or begins with the STX of
 * an unfinished frame.
 */
#include "sim/frame_reader.h"

namespace dz::sim {

void FrameReader::Feed(std::string_view bytes, std::vector<LineInput>& out) {
  for (const char byte : bytes) {
    m_buffer += byte;
    Process(out);
  }
}

void FrameReader::Abandon(std::vector<LineInput>& out) {
  if (!m_buffer.empty()) {
    m_buffer.erase(0, 1);
    Process(out);
  }
}

void FrameReader::Process(std::vector<LineInput>& out) {
  while (!m_buffer.empty()) {
    const auto first = static_cast<std::uint8_t>(m_buffer[0]);
    if (first != kStx) {
      out.push_back(LineInput{LineInput::Kind::LoneByte, 0, {}, first});
      m_buffer.erase(0, 1);
      continue;
    }
    if (m_buffer.size() < 2) {
      return;
    }
    const std::size_t length = static_cast<std::uint8_t>(m_buffer[1]);
    // The length counts command and data: 3 means two data bytes and, with STX, length and ETX, 6
    // bytes in all.
    const std::size_t total = length + 3;
    if (m_buffer.size() < total) {
      return;
    }
    if (length >= 1 && static_cast<std::uint8_t>(m_buffer[total - 1]) == kEtx) {
      out.push_back(LineInput{LineInput::Kind::Frame, static_cast<std::uint8_t>(m_buffer[2]),
                              m_buffer.substr(3, length - 1), 0});
      m_buffer.erase(0, total);
    } else {
      out.push_back(LineInput{LineInput::Kind::Malformed, 0, {}, 0});
      m_buffer.erase(0, 1);
    }
  }
}

} // namespace dz::sim
