d$ = "one" + chr$(10)
n = fopen("m", 2, 1, d$, 12)
print freadln$(n,, 4)
