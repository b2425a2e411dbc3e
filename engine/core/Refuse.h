#pragma once
// Refusing bad input: one log line in one format, wherever the input came in.
//
//   Rigidbody.SetMass on "Link_3": refused -1 (needs a finite mass > 0)
//   AudioOutput.SetVolume: refused NaN (needs a finite number); it stays at 0.5
//
// <where>[ on "<owner>"]: refused <value> (needs <needs>)[; <note>]
// `where` names the thing and the field or call, `owner` the object it
// belongs to (empty: none), `needs` what would have been taken, and `note`
// what happens instead or why (empty: nothing more to say).
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

void Refuse(std::string_view where, std::string_view owner, std::string_view value, std::string_view needs,
            std::string_view note = {});

// Values as the line shows them: the shortest decimal that reads back the same
// ("-1", "0.1"), NaN, inf and -inf; vectors as (x, y, z); text quoted, with
// control characters as '?' and anything past 200 characters cut to "...".
std::string RefusedValue(double value);
std::string RefusedValue(float value);
std::string RefusedValue(int value);
std::string RefusedValue(const Vector2& value);
std::string RefusedValue(const Vector3& value);
std::string RefusedValue(const Vector4& value);
std::string RefusedValue(const Quaternion& value);
std::string RefusedText(std::string_view text);

}  // namespace engine
