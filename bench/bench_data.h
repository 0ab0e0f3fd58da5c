#pragma once
// Reading the bundled data in benchmarks: a whole file as text, and a record from its text.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "rules/json/record.h"

namespace Quarrystone::Drovn::Bench {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class T>
T ReadRecordText(const std::string& text) {
    auto record = Json::ReadJson<T>(text);
    if (!record) throw std::runtime_error("empty record");
    return std::move(*record);
}

template <class T>
T ReadRecordFile(const std::string& path) {
    return ReadRecordText<T>(ReadFile(path));
}

}  // namespace Quarrystone::Drovn::Bench
