σσ*' a test
x = 1
fo€ύ(