#include "app/entry.h"

int main() {
  return PelmarMain();
}
