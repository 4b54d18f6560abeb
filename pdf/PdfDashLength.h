#pragma once
// Whether "%f" prints a dash length as zero. PDF has no dash pattern of
// zero lengths only: such a pattern is written as the solid "[] 0 d".
inline bool PrintsAsZero(double value) { return value > -0.0000005 && value < 0.0000005; }
