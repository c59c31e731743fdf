#pragma once

namespace framework {

// The session user's restrictions on the current form's table.
struct Restricoes {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Reads the restrictions from the database (each is set when its value is
// 1). Database errors reach the caller.
Restricoes LeRestricoes();

} // namespace framework
