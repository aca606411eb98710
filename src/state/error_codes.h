// ErrorCode: the codes an operation can fail with, and the message each shows.
#pragma once
#include <cstdint>
#include <string>

namespace velmor {

using ErrorCode = std::int16_t;

inline constexpr ErrorCode NoError = 0;
inline constexpr ErrorCode SqrtOfNegative = 1;
inline constexpr ErrorCode DivisionByZero = 2;
inline constexpr ErrorCode Overflow = 3;
inline constexpr ErrorCode LogOfNegative = 4;
inline constexpr ErrorCode DomainError = 5;
inline constexpr ErrorCode BadValue = 6;
inline constexpr ErrorCode NotEnoughNumbers = 7;
inline constexpr ErrorCode InsufficientMemory = 8;
inline constexpr ErrorCode FileError = 9;
inline constexpr ErrorCode BadTrigArgument = 10;
inline constexpr ErrorCode NumberDoesNotExist = 11;
inline constexpr ErrorCode IntegerTooLong = 12;

// The error box text for a code; codes outside 1..12 give "Error at position " and code - 1000.
// NoError has no message: the text is empty.
std::string error_message(ErrorCode code);

}  // namespace velmor
