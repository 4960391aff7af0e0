/*
never closed
foo();
