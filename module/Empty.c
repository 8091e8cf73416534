/* The library is made of its static units; see CMakeLists.txt. */
