/*
 * Builds the same game data as ZIP entries in memory or as files on disk, both from
 * requiredResources, so names and bytes agree. The file helpers use binary mode to keep bytes
 * unchanged.
 */
#include "tests/host/support/GameDataFixtures.h"

#include "host/GameData.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace j2mehost::testing {

ZipContent gameJarContent(const ZipContent& extra) {
    ZipContent content;
    for (std::string_view name : requiredResources) {
        content.emplace_back(std::string(name), std::string(name));
    }
    // Extras are appended, not merged: one named like a required resource becomes a second entry
    // with that name.
    content.insert(content.end(), extra.begin(), extra.end());
    return content;
}

void makeDataFolder(const std::string& folder, std::string_view skip) {
    std::filesystem::create_directories(folder);
    for (std::string_view name : requiredResources) {
        // Skipping only avoids the write; a copy already in the folder stays.
        if (name != skip) {
            writeFile(folder + "/" + std::string(name), name);
        }
    }
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, just as an empty file does.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace j2mehost::testing
