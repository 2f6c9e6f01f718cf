/*
 * Builds the exceptions for a description that cannot be read: the too-large one words its reason
 * from the size and leaves it to its base to form the full message.
 */
#include "description_file_error.h"

#include "description/limits.h"
#include "description/location.h"

namespace tools {

namespace {

std::string larger_than_a_description(std::uintmax_t size, bool size_is_exact)
{
    return (size_is_exact ? "file of " + std::to_string(size) + " bytes"
                          : "input of " + std::to_string(size) + " bytes or more") +
           " is larger than the " + std::to_string(platform::max_description_size) +
           " bytes a description may have";
}

}  // namespace

// The base class is initialized before the members, so the message is formed while path still
// holds its text; only then is it moved into path_.
DescriptionFileError::DescriptionFileError(std::string path, std::string reason)
    : std::runtime_error(platform::name_in_message(path) + ": " +
                         platform::names_in_message(reason)),
      path_(std::move(path)),
      reason_(platform::names_in_message(reason))
{
}

DescriptionTooLargeError::DescriptionTooLargeError(std::string path, std::uintmax_t size,
                                                   bool size_is_exact)
    : DescriptionFileError(std::move(path), larger_than_a_description(size, size_is_exact)),
      size_(size),
      size_is_exact_(size_is_exact)
{
}

}  // namespace tools
