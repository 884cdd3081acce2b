// Generated schools for tests and benchmarks: grades 1 to 11 spread evenly over the classes,
// hours near the weekly norms, English in two groups, a few double periods, teachers at
// 16 to 27 hours with some wishes and closed days, a room per teacher and gyms of capacity 2.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/model.h"

namespace kel {

// A normalised school of `classes` classes (at least 1); the same seed gives the same school.
// With groups, every lesson is a group lesson: each class is taught in two groups throughout.
ProjectP SynthSchool(int classes, uint64_t seed, bool groups = false);

// Appends count substitution records to a school with loads: school days from 01.09.2000 on,
// 60 records a day, each for one load's lesson with its teacher absent and another teacher in
// place (a file of substitutions kept for many years, for measuring the biggest projects).
void SynthSubs(Project& p, int64_t count, uint64_t seed);

// head, then blanks and words (" длинное имя 0", " длинное имя 1", …) up to runes letters.
std::string LongText(std::string_view head, size_t runes = 100000);
// Every stored text of the school made that long, each beginning with what it was: the
// school's name, the year, the note, every bell, every class, teacher, subject and room name
// and short name (a file no typing can make: a typed name stops at 200 letters).
void LongTexts(Project& p, size_t runes = 100000);

}  // namespace kel
