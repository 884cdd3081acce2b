// The built-in demo school: a five-day school of twelve classes (grades 5 to 11), 19 subjects,
// 22 rooms, 23 teachers and 184 load lines, the English lessons split into two groups.
#pragma once
#include "model/model.h"

namespace kel {

// A normalised project without file, lessons or substitutions. Records take their IDs from
// NewID in creation order: subjects 1-19, the gym 20, each teacher followed by his or her own
// room (21-64), classes 65-76, loads 77-260; NextID is 261.
ProjectP DemoProject();

}  // namespace kel
