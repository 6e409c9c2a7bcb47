dim a(3) = (1, 2, 3)
dims b$(2, 2)
b$(1, 1) = "q"
while a(0) < 5
 a(0) = a(0) + 1
 if a(0) = 3 then
  continue
 endif
wend
redim a(5)
print a(0) << 2, 0x1f, 0b11, "\x41\t"
