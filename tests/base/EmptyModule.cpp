// A library with nothing in it: whatever static constructors it lists come from the compiler's
// runtime, not from us.
