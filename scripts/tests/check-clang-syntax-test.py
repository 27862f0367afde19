#!/usr/bin/env python3
"""check-clang-syntax-test.py CHECK_CLANG_SYNTAX: the clang syntax check builds the headers a
build generates before it compiles, names a source that only clang refuses with clang's own error
and fails, and passes once the source compiles; a unit test's source it leaves out."""
import os
import subprocess
import sys
import tempfile

PROJECT = """\
cmake_minimum_required(VERSION 3.25)
project(Fixture CXX)
set(CMAKE_CXX_STANDARD 20)
set(answer ${CMAKE_BINARY_DIR}/generated/answer.h)
add_custom_command(OUTPUT ${answer}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/answer.h.in ${answer})
add_library(fixture STATIC uses-generated.cpp captures-binding.cpp ${answer})
add_library(fixture-tests STATIC tests/captures-binding-test.cpp)
target_include_directories(fixture PRIVATE ${CMAKE_BINARY_DIR}/generated)
"""

SOURCES = {
    "answer.h.in": "constexpr int answer = 42;\n",
    "uses-generated.cpp": '#include "answer.h"\nint generated() { return answer; }\n',
    # gcc 12 takes a structured binding captured by a lambda; clang 14 does not.
    "captures-binding.cpp": "#include <utility>\n"
                            "int captured() { auto [a, b] = std::pair(1, 2); return [&] { return a + b; }(); }\n",
}
SOURCES["tests/captures-binding-test.cpp"] = SOURCES["captures-binding.cpp"]

# The compiler ./test checks with.
COMPILER = "clang++-14"


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "source")
        build = os.path.join(folder, "build")
        os.makedirs(os.path.join(source, "tests"))
        for name, text in {"CMakeLists.txt": PROJECT, **SOURCES}.items():
            with open(os.path.join(source, name), "w", encoding="utf-8") as f:
                f.write(text)
        subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja", f"-DCMAKE_CXX_COMPILER={COMPILER}",
                        "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"], check=True, capture_output=True)

        refused = subprocess.run([sys.argv[1], build], capture_output=True, text=True)
        if refused.returncode != 1:
            failures.append(f"a refused source: exit {refused.returncode}, not 1")
        for line in ["captures-binding.cpp:2:", "reference to local binding 'a'",
                     f"does not compile: {os.path.join(source, 'captures-binding.cpp')}",
                     "2 compiles checked, 1 refused"]:
            if line not in refused.stdout:
                failures.append(f"a refused source: no {line!r} in:\n{refused.stdout}")
        if "uses-generated.cpp" in refused.stdout:
            failures.append(f"the generated header was not there before the check:\n{refused.stdout}")
        if "captures-binding-test.cpp" in refused.stdout:
            failures.append(f"a unit test's source was checked:\n{refused.stdout}")

        with open(os.path.join(source, "captures-binding.cpp"), "w", encoding="utf-8") as f:
            f.write("#include <utility>\n"
                    "int captured() { auto [a, b] = std::pair(1, 2); return [a = a, b = b] { return a + b; }(); }\n")
        passed = subprocess.run([sys.argv[1], build], capture_output=True, text=True)
        if passed.returncode != 0 or "2 compiles checked, 0 refused" not in passed.stdout:
            failures.append(f"every source compiles: exit {passed.returncode}:\n{passed.stdout}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
