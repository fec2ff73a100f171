/*
 * Appends a SAUCE record to a file's content and reads one back from the file's last 128 bytes.
 * The writer lays the fields down one after another while the reader takes them at fixed offsets,
 * so a change of width or order on one side must be made on the other too. Padding added on
 * writing is stripped on reading.
 */
#include "ansi_screens/sauce.h"

#include <ctime>
#include <string>

namespace ansi_screens {

namespace {

void PutField(std::string& record, std::string_view text, std::size_t width, char pad) {
  std::string field(text.substr(0, width));
  field.resize(width, pad);
  record += field;
}

// Least significant byte first: 80 in two bytes is 50h 00h.
void PutNumber(std::string& record, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) record += char(value >> (8 * i) & 0xFF);
}

uint32_t NumberAt(std::string_view record, std::size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | uint8_t(record[at + i]);
  return value;
}

std::string FieldAt(std::string_view record, std::size_t at, std::size_t width) {
  std::string field(record.substr(at, width));
  // For a field that is all padding the search gives npos, and npos + 1 is 0, so the whole field
  // is erased.
  field.erase(field.find_last_not_of(std::string_view(" \0", 2)) + 1);
  return field;
}

// As printf's %0*d writes it: the web page's module would carry printf for this alone.
std::string ZeroPadded(int value, std::size_t width) {
  // Zeros go in after a minus sign: -5 at width 4 becomes -005.
  std::string text = std::to_string(value);
  while (text.size() < width) text.insert(text[0] == '-' ? 1 : 0, 1, '0');
  return text;
}

}  // namespace

std::string SauceDate(int64_t seconds) {
  const std::time_t moment = std::time_t(seconds);
  std::tm utc{};
  gmtime_r(&moment, &utc);
  // tm_year counts from 1900 and tm_mon from 0, so second 0 gives 19700101.
  return ZeroPadded(utc.tm_year + 1900, 4) + ZeroPadded(utc.tm_mon + 1, 2) +
         ZeroPadded(utc.tm_mday, 2);
}

std::string WithSauce(std::string_view content, SauceRecord record) {
  std::string file(content);
  file += '\x1a';
  file += "SAUCE00";
  PutField(file, record.title, 35, ' ');
  PutField(file, record.author, 20, ' ');
  PutField(file, record.group, 20, ' ');
  PutField(file, record.date, 8, ' ');
  // The size leaves out the 1Ah byte already added, and the caller's file_size is not used.
  PutNumber(file, uint32_t(content.size()), 4);
  file += char(record.data_type);
  file += char(record.file_type);
  PutNumber(file, record.columns, 2);
  PutNumber(file, record.rows, 2);
  PutNumber(file, 0, 4);  // the third and fourth numbers
  file += char(0);        // no comment lines
  file += char(record.flags);
  PutField(file, record.font, 22, '\0');
  return file;
}

std::optional<SauceRecord> ReadSauce(std::string_view file) {
  if (file.size() < kSauceRecordSize + 1) return std::nullopt;
  const std::string_view record = file.substr(file.size() - kSauceRecordSize);
  if (record.substr(0, 7) != "SAUCE00") return std::nullopt;
  SauceRecord sauce;
  // Each offset is the sum of the widths before it: 7 + 35 = 42, then 62, 82 and 90.
  sauce.title = FieldAt(record, 7, 35);
  sauce.author = FieldAt(record, 42, 20);
  sauce.group = FieldAt(record, 62, 20);
  sauce.date = FieldAt(record, 82, 8);
  sauce.file_size = NumberAt(record, 90, 4);
  sauce.data_type = uint8_t(record[94]);
  sauce.file_type = SauceFileType(uint8_t(record[95]));
  sauce.columns = uint16_t(NumberAt(record, 96, 2));
  sauce.rows = uint16_t(NumberAt(record, 98, 2));
  sauce.flags = uint8_t(record[105]);
  sauce.font = FieldAt(record, 106, 22);
  return sauce;
}

}  // namespace ansi_screens
