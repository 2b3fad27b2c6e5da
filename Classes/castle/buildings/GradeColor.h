#pragma once

#include "ui/UiKit.h"

// The colour of a hero's name in the buildings' lists.
constexpr engine::Color gradeColor(int grade) {
    constexpr engine::Color kGrades[] = {kit::kGreen, kit::kYellow, kit::kOrange, engine::colors::kRed, kit::kPurple};
    return grade >= 1 && grade <= std::ssize(kGrades) ? kGrades[grade - 1] : engine::colors::kWhite;
}
