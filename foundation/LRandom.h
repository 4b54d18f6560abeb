#pragma once
// Seeding of the runtime's pseudo-random generator (crt::rand).

// Seeds with the tick count, then reseeds with the first number drawn
// combined (exclusive or) with the time of day in seconds, so that two
// processes started in the same tick still draw apart.
void LSeedRandom();
