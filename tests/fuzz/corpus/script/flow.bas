`top
n = n + 1
iff n < 3 then goto `top
execcode("print n")
{"v" + "x"} = 2
print vx ^ 2.5, -7 % 3, "a" < "b", 1 apple 0
sub s(byref a, dimi b(,))
endsub
exit(2)
