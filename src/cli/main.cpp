#include <cstdio>

int main() {
  std::puts("usage: dizazuz-cli [--language NAME] COMMAND ...");
  return 0;
}
