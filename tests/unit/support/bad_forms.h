#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::test {

// The golden fixtures in tests/data/forms/bad/: NAME.form (text) or NAME.bin (a stream,
// so it opens with the signature), each with NAME.expected holding the one message that
// converting it as formconv does must give. Messages name the fixture relative to
// tests/data/forms, as formconv's test runs it, so one .expected serves both. A fixture
// without its .expected fails and shows the actual message, to be checked and written by
// hand; nothing writes one.
inline std::string forms_data_dir()
{
    return std::string(TEST_DATA_DIR) + "/forms";
}

inline std::vector<std::string> bad_fixtures(const std::string& extension)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(forms_data_dir() + "/bad")) {
        if (entry.path().extension() == extension) {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string read_data_file(const std::string& relative_path)
{
    std::ifstream in(forms_data_dir() + "/" + relative_path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << relative_path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The expected message of a fixture, without the final line end; empty if there is none.
inline std::string expected_message(const std::string& name)
{
    const std::string path = forms_data_dir() + "/bad/" + name + ".expected";
    if (!std::filesystem::exists(path)) {
        return {};
    }
    std::string text = read_data_file("bad/" + name + ".expected");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// GoogleTest names parameterised cases after the fixture.
inline std::string fixture_test_name(const ::testing::TestParamInfo<std::string>& info)
{
    return info.param;
}

}  // namespace platform::test
