// A small school for the export tests: two classes, three teachers, two rooms, a split
// English lesson with both groups in one slot (group 2 listed first), a double physics lesson.
#pragma once
#include <memory>
#include <string>

#include "model/model.h"
#include "support/builder.h"

namespace kel::test {

// Holds the project and the ID of each record makeExportFixture adds, grouped by kind.
struct ExportFixture {
  ProjectP p;
  int32_t mat, eng, phys;        // subjects
  int32_t r101, r202;            // rooms
  int32_t ivanova, smith, petrov;  // teachers
  int32_t c5a, c7b;              // classes
  int32_t lMat, lEng1, lEng2, lPhys;  // loads
};

// Normalize runs before records are added and again after the loads, before any lesson is placed.
inline ExportFixture makeExportFixture() {
  ExportFixture f;
  f.p = NewProject();
  Project& p = *f.p;
  p.Normalize();
  p.School = "Гимназия №1";
  // Each helper lambda adds one record to p and returns its new ID.
  auto subject = [&](const char* name, const char* shortName, int color) {
    auto s = addRecord(p, p.Subjects);
    s->Name = name;
    s->Short = shortName;
    s->Color = color;
    return s->ID;
  };
  f.mat = subject("Математика", "Мат.", 0);
  f.eng = subject("Английский язык", "Англ.", 3);
  f.phys = subject("Физика", "Физ.", 7);
  auto room = [&](const char* name) {
    auto r = addRecord(p, p.Rooms);
    r->Name = name;
    // Each room gets capacity 1.
    r->Capacity = 1;
    return r->ID;
  };
  f.r101 = room("101");
  f.r202 = room("202");
  auto teacher = [&](const char* name, const char* shortName, int rate) {
    auto t = addRecord(p, p.Teachers);
    t->Name = name;
    t->Short = shortName;
    t->Rate = rate;
    return t->ID;
  };
  f.ivanova = teacher("Иванова Анна Петровна", "Иванова А.П.", 18);
  f.smith = teacher("Smith John", "Smith J.", 18);
  f.petrov = teacher("Петров Пётр", "Петров П.", 20);
  auto cls = [&](const char* name, int32_t roomID) {
    auto c = addRecord(p, p.Classes);
    c->Name = name;
    c->Room = roomID;
    return c->ID;
  };
  f.c5a = cls("5А", f.r101);
  // 7Б has no class room; its physics load carries room r202 instead.
  f.c7b = cls("7Б", 0);
  // h, d, g and gof go straight to addLoad, and the room is set on the load afterwards.
  auto load = [&](int32_t c, int32_t s, int32_t t, int h, int d, int g, int gof, int32_t roomID) {
    auto l = addLoad(p, c, s, t, h, d, g, gof);
    l->Room = roomID;
    return l->ID;
  };
  f.lMat = load(f.c5a, f.mat, f.ivanova, 5, 0, 0, 0, 0);
  // g and gof split English into group 1 and group 2 of two, with different teachers and hours.
  f.lEng1 = load(f.c5a, f.eng, f.smith, 3, 0, 1, 2, 0);
  f.lEng2 = load(f.c5a, f.eng, f.petrov, 2, 0, 2, 2, 0);
  f.lPhys = load(f.c7b, f.phys, f.petrov, 2, 1, 0, 0, f.r202);
  p.Normalize();
  addLesson(p, f.lMat, 0, 0, 1);
  addLesson(p, f.lEng2, 0, 1, 1);
  addLesson(p, f.lEng1, 0, 1, 1);
  // Day 1, period index 2, spanning two periods.
  addLesson(p, f.lPhys, 1, 2, 2);
  return f;
}

}  // namespace kel::test
